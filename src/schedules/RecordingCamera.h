#pragma once

#include "core/ViewState.h"

#include <QString>
#include <QtGlobal>

class QLabel;
class QTreeWidget;
class QWidget;

// The current recording camera (gCurRecCam of the view state) indexes the recordable-camera
// lists gRecCamId, gRecCamBnm, gRecCamNm.

// gRecCamId of the current recording camera; empty when there is none.
QString CurrentRecCamId();

// Fills the camera list of a recording screen (columns "店舗名", "カメラ名") with the recordable
// cameras and selects the current recording camera, or the first one when none is chosen.
void FillCameraList(QTreeWidget* listView);
// Selects the current recording camera in such a list again, or the first one when none is.
void SelectCurrentCamera(QTreeWidget* listView);
// The number (from 1) of the camera selected in such a list; 0 when none is.
qint16 SelectedCamera(const QTreeWidget* listView);

// Shows the label as the large heading of a recording screen.
void MakeHeading(QLabel* label);

// Places the screen at the centre of the 1024 x 768 area the screens are laid out for.
void CentreOnDesignArea(QWidget* screen);
