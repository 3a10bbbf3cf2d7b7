#pragma once

class QWidget;

/// Making and remaking simple titles in the title designer. GUI thread only.
namespace sorvane {

class Production;
class TitleSource;

void addTitleInput(Production& production, QWidget* parent);

/// The designer starts empty: a title input keeps its picture, not the elements that it was made of.
void editTitleInput(TitleSource& title, QWidget* parent);

} // namespace sorvane
