.pragma library

// The colour strip: black, red, yellow, green, cyan, blue, magenta, white, black at equal
// steps of 1/8. colorAt(p) gives the colour at p (0 at the strip's start, 1 at its end)
// as [R, G, B], 0-255 each.

var stops = [[0, "black"], [0.125, "red"], [0.25, "yellow"], [0.375, "lime"], [0.5, "cyan"],
             [0.625, "blue"], [0.75, "magenta"], [0.875, "white"], [1.0, "black"]]

function nearest(x) {
    return Math.floor(x + 0.5)
}

function colorAt(p) {
    var rate = p / 0.125
    var level = Math.floor(rate)
    var up = nearest(255 * (rate - level))
    switch (level) {
    case 0: return [up, 0, 0]
    case 1: return [255, up, 0]
    case 2: return [255 - up, 255, 0]
    case 3: return [0, 255, up]
    case 4: return [0, 255 - up, 255]
    case 5: return [up, 0, 255]
    case 6: return [255, up, 255]
    case 7: return [255 - up, 255 - up, 255 - up]
    default: return [0, 0, 0]
    }
}
