#pragma once

// The recorder's exit status: how it ended. It is also left in the settings file (LRECEND)
// beside LRECST "0", since the client starts the recorder detached and never sees the status.
namespace exitstatus {
inline constexpr int kTime = 0;    // recorded until the end of the time
inline constexpr int kStopped = 1; // stopped because LRECST became "9"
inline constexpr int kUsage = 2;   // the argument is not an order; nothing was written
inline constexpr int kAccount = 3; // the camera refused the account
inline constexpr int kDisk = 4;    // a picture could not be written (a full disk)
inline constexpr int kFolder = 5;  // the recording's folder could not be made
inline constexpr int kFiles = 6;   // the log line or LRECST "0" could not be written
} // namespace exitstatus
