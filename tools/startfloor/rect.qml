import QtQuick

Rectangle {
    width: 1000
    height: 600
    color: "#10181c"
    Rectangle { x: 100; y: 100; width: 300; height: 200; color: "#20c0e0" }
}
