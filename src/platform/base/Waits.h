#pragma once

class QObject;

// The program waits for requests, page loads, uploads and message boxes inside nested event
// loops, while the windows keep taking clicks and timers keep firing. Two rules keep that safe:
// every such wait is marked with a Scope, and an object that a running wait may still reach is
// retired rather than deleted, so it lives until the outermost wait has ended.
namespace waits {

// Marks a nested wait for as long as it lives.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// True while any wait runs.
bool running();

// Deletes the object once no wait runs any more, and never inside the handler that retires it:
// with no wait running it is deleted when control is back in the event loop; otherwise it is
// kept until the outermost wait has ended, then handed to the event loop the same way.
void retire(QObject* object);

} // namespace waits
