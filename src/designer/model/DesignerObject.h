#pragma once

#include "designer/model/EffectSpec.h"
#include "designer/model/TextStyle.h"
#include "designer/model/Transform.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace sorvane::designer {

enum class ObjectKind { Text, Rect, Ellipse, Triangle, Image, Ticker, Text3D, QRCode };

/// The word stored under "type"; "unknown" for a number without an enumerator.
QString objectKindName(ObjectKind kind);

/// Any word that names no kind gives Text.
ObjectKind objectKindFromName(const QString& name);

/// Something drawable in a template; the concrete kinds are in Objects.h. Plain data without a lock of its own.
class DesignerObject {
public:
    explicit DesignerObject(ObjectKind objectKind);
    virtual ~DesignerObject() = default;

    /// An object of the kind's concrete class with that class's defaults; empty for an unknown kind.
    static std::unique_ptr<DesignerObject> create(ObjectKind kind);

    /// Never empty: an unknown type reads as a text object.
    static std::unique_ptr<DesignerObject> createFromJson(const QJsonObject& object);

    QJsonObject toJson() const;

    /// Reads everything but the kind.
    void fromJson(const QJsonObject& object);

    /// The fields that only this kind has.
    virtual QJsonObject extraJson() const { return {}; }
    virtual void readExtraJson(const QJsonObject&) {}

    /// A copy of the kind's concrete class, with the same id.
    virtual std::unique_ptr<DesignerObject> clone() const;

    /// Fits the box to the text as far as autoWidth and autoHeight ask, keeping its top-left corner.
    /// Returns whether the box changed. GUI thread only.
    bool applyAutoSize();

    int id = 0; ///< Handed out by the template that the object joins.
    const ObjectKind kind;
    QString name;
    bool visible = true;
    bool locked = false;
    Transform transform;
    TextStyle style;
    std::vector<EffectSpec> effects;  ///< Applied in this order.
    QHash<QString, QString> bindings; ///< Property name to expression text.
};

} // namespace sorvane::designer
