#pragma once

namespace engine {

// The threads the engine starts on its own: the HTTP worker and the sound device's opener.
class BackgroundThreads {
public:
    // Stops them and returns once they are gone; what the HTTP worker had in flight completes as
    // cancelled. Every main calls it before returning: a thread still loading a library while
    // the exit handlers tear that library down can hang the process. A request made later starts
    // a new worker; sound stays silent until an audio backend is set again.
    static void Stop();
};

}  // namespace engine
