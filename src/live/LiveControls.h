#pragma once

class QWidget;

// Controls every live screen has by name, driven alike.

// Hides the page buttons imgPage_p and imgOn_p of every page, then shows imgPage_p (and hides
// the empty look imgNoPage_p) of every page that holds a camera. Missing controls are passed
// over, so screens without the empty looks use it too.
void ResetPageButtons(QWidget* form);
// The recording buttons of a live screen (cmdRecResv, cmdRecLook): shown when a camera of the
// company is recordable and the user has every right (gKengen 0), hidden otherwise; their
// pressed looks hidden. The single view and the 4- and 9-camera screens apply the same rule.
void ShowRecordingButtons(QWidget* form);
// Releases the browser views of the form: "ie" for n = 1, otherwise "ie_0" to "ie_(n-1)".
void QuitBrowsers(QWidget* form, int n);
