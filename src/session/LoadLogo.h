#pragma once

#include "platform/base/ErrorInfo.h"

#include <QLabel>
#include <optional>

// Shows the shipped "logo.jpg" (program folder or installation) in the label; the error when
// it cannot be read.
std::optional<ErrorInfo> LoadLogo(QLabel* logoImage);
