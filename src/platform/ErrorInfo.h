#pragma once

#include <QString>

// A failure raised by a platform adapter: the number and text the error reporters show.
struct ErrorInfo {
    int number = 0;
    QString description;
};
