// Tells whether another driver's code drew on the text console or on a display while it ran. The console and the
// displays are other drivers' protocols, so their drawing entry points are wrapped only while a watch lives, and
// given back when the outermost watch ends. A wrapper that another driver copied meanwhile still works after that:
// it hands each call on to the entry it stood for.
#pragma once

#include <cstdint>

namespace ovani {

/// Watches nest: an inner watch sees only what was drawn during its own lifetime, and the outer one sees that too.
class DrawWatch {
public:
    DrawWatch();
    DrawWatch(const DrawWatch&) = delete;
    DrawWatch& operator=(const DrawWatch&) = delete;
    ~DrawWatch();

    /// Whether text was written, the console cleared, its mode or cursor changed, or pixels put on a display.
    bool SawDrawing() const;

private:
    uint64_t drawingsBefore_;
};

}  // namespace ovani
