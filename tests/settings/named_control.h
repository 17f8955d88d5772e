// A control of a page or dialog by its object name, as the form names it; a missing one
// fails the test with its name.
#pragma once

#include <QWidget>
#include <stdexcept>
#include <string>

template <typename Control>
Control& named_control(QWidget& parent, const char* name) {
    auto* found = parent.findChild<Control*>(name);
    if (!found) throw std::runtime_error(std::string("no control named ") + name);
    return *found;
}
