/*
 * Defines the shared local-recording state, which starts idle (0) with empty texts.
 */
#include "LocalRecState.h"

qint16 gLocalRecState = 0;
QString gLocalRecMessage;
QString gLocalRecCameraName;
QString gLocalListMode;
