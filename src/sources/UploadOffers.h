#pragma once

#include "sources/AVFrameBundle.h"

namespace sorvane {

/// Hands a frame that a tick will soon ask for to the engine, which may then bring it to the graphics processor
/// beforehand, off the tick. Nothing happens until the engine has said where frames go. Any thread.
void offerForUpload(FramePtr frame);

/// Where offered frames go from now on. Called by the engine; the function must take any thread, at any time.
void setUploadOffers(void (*offer)(FramePtr frame));

} // namespace sorvane
