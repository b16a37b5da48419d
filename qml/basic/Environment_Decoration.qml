import QtQuick

// The two ornaments above the menus.
Item {
    width: 1000
    height: 600

    Image {
        x: 78 - width / 2
        y: 93 - height / 2
        asynchronous: true
        source: mainIten.img_decoration1
    }
    Image {
        x: 923 - width / 2
        y: 93 - height / 2
        asynchronous: true
        source: mainIten.img_decoration2
    }
}
