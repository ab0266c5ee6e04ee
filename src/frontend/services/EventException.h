#pragma once

#include <stdexcept>

// A misuse of the event bus (a listener or a trigger whose argument types do not fit the event's
// list). These are programming errors: the bus lets them through even when raised inside a
// listener, so they surface where the mistake was made.
class EventException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
