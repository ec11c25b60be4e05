#pragma once

#include <QString>

class HttpTransfer;

// A command to a camera, which the user's rights gate: nothing is sent when gKengen is 3
// (false); otherwise the URL is fetched, a transfer error reported, the body ignored (true).
bool SendCameraCommand(HttpTransfer& inet, const QString& url);
