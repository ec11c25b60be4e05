#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// What the client asks the recorder for, in its one argument
// "folder,camera ID,minutes,pictures per second,stream address".
struct RecordingOrder {
    QString folder; // the folder below which the recording's own folder is made
    QString cameraId;
    int minutes = 0;
    int picturesPerSecond = 0;
    QUrl stream; // the MJPEG stream's address, without an account
    // The camera's Basic account; an empty user sends none.
    QString user;
    QString password;
};

inline constexpr int kMaxMinutes = 10080;

// The environment variables that carry the camera's account, so that it does not appear on the
// command line, which every local user can read.
inline constexpr char kUserVariable[] = "KANSHIRO_CAMERA_USER";
inline constexpr char kPasswordVariable[] = "KANSHIRO_CAMERA_PASSWORD";

struct ParsedOrder {
    std::optional<RecordingOrder> order;
    QString error; // why the argument is not an order (never the account)
};

// Reads the argument. The account is the stream address's user part when it has one (the older
// form of the command line), else the user and password given (from the environment). The
// folder must be writable in the log's Shift_JIS, and the camera ID a plain folder name part.
ParsedOrder parseOrder(const QString& argument, const QString& user, const QString& password);
