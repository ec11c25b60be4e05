#pragma once

#include "platform/base/ErrorInfo.h"

#include <QLabel>
#include <optional>

// Shows "logo.jpg" of the program folder in the label; the error when it cannot be read.
std::optional<ErrorInfo> LoadLogo(QLabel* logoImage);
