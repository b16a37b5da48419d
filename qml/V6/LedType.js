.pragma library

// The lighting bytes [type, brightness, speed, direction, color, bl0, bl1] and how the
// lighting pages' controls map onto them. Sliders hold 0-7 (speed 1-7, 1 at the left).

var userPictureFirst = 0x33
var userPictureLast = 0x37
var effectCount = 12
var loopIndex = 7

function nearest(x) {
    return Math.floor(x + 0.5)
}

function isUserPicture(type) {
    return type >= userPictureFirst && type <= userPictureLast
}

// Brightness: 0-63 on the keyboard, 0-7 on the slider.
function brightnessFromSlider(slider) {
    return nearest(slider * 63 / 7)
}
// undefined for a value the slider cannot show (above 63): the slider stays as it is.
function sliderFromBrightness(brightness) {
    return brightness <= 63 ? nearest(brightness * 7 / 63) : undefined
}

// Speed: 1 (fastest) - 7 on the keyboard, slider position 8 - speed.
function speedFromSlider(slider) {
    return (8 - slider) % 8
}
function sliderFromSpeed(speed) {
    return (speed >= 1 && speed <= 7) ? 8 - speed : 1
}

// Direction: 0 right, 1 left on the keyboard; selector 1 right, 2 left.
function directionFromSelector(selector) {
    return Math.max(selector - 1, 0) % 2
}
function selectorFromDirection(direction) {
    return (direction % 2) + 1
}

// Backlight, packed into bl0 (bits 0-4 effect, 5-7 brightness) and bl1 (bits 0-2 speed,
// 3-5 palette index, 6-7 direction).
function unpackBacklight(bl0, bl1) {
    return {
        effect: bl0 & 0x1F,
        brightness: (bl0 >> 5) & 7,
        speed: (8 - (bl1 & 7)) % 8,
        colorIndex: (bl1 >> 3) & 7,
        direction: ((bl1 >> 6) & 1) + 1
    }
}
function packBacklight(effect, brightness, speed, colorIndex, direction) {
    return [(effect & 0x1F) | ((brightness << 5) & 0xE0),
            ((8 - speed) & 7) | ((colorIndex << 3) & 0x38) | (((direction - 1) << 6) & 0xC0)]
}

// A stored lighting list is usable when it holds all seven values.
function isComplete(led) {
    return led !== undefined && led !== null && led.length >= 7
}

// Lists read from a profile hold texts: numbers from here on.
function numbers(list) {
    var out = []
    if (list === undefined || list === null)
        return out
    for (var i = 0; i < list.length; ++i)
        out.push(Number(list[i]))
    return out
}
