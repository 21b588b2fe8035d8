// What a backend delivers to the application: key characters, mouse buttons and motion, the
// window's close button, exposes and size changes, and commands from around the window (the
// page's controls and scripts), in the order they happened.
#pragma once

namespace zn {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Event {
    enum Kind { Key, MouseDown, MouseUp, MouseMove, Close, Expose, Resize, Command };

    Kind kind = Expose;
    char key = 0;  // Key: a Windows-1252 character, case kept
    Point at;      // mouse events: client coordinates
    TMouseButton button = mbLeft;
    int width = 0;  // Resize: the new client size
    int height = 0;

    static Event keyChar(char c) { return {Key, c, {}, mbLeft, 0, 0}; }
    static Event mouseDown(int x, int y, TMouseButton b) { return {MouseDown, 0, {x, y}, b, 0, 0}; }
    static Event mouseUp(int x, int y, TMouseButton b) { return {MouseUp, 0, {x, y}, b, 0, 0}; }
    static Event mouseMove(int x, int y) { return {MouseMove, 0, {x, y}, mbLeft, 0, 0}; }
    static Event close() { return {Close, 0, {}, mbLeft, 0, 0}; }
    static Event expose() { return {Expose, 0, {}, mbLeft, 0, 0}; }
    static Event resize(int w, int h) { return {Resize, 0, {}, mbLeft, w, h}; }
    // What the command asks for, the backend's sender keeps.
    static Event command() { return {Command, 0, {}, mbLeft, 0, 0}; }
};

}  // namespace zn
