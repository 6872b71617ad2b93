"""The looks of the world map's marks: six diamonds, in three columns and two rows."""

from kit import noise, png

CELL = 128
# Colour, and the opacity of the frame and of what it holds.
LOOKS = [
    ((0.62, 1.0, 0.55), 1.0, 0.35),  # usable
    ((1.0, 0.2, 0.16), 1.0, 0.5),  # not usable
    ((1.0, 1.0, 1.0), 0.0, 0.0),  # hidden
    ((0.3, 0.6, 1.0), 0.7, 0.2),  # the range of an ally's castle
    ((1.0, 0.5, 0.1), 0.7, 0.2),  # the range of another castle
    ((1.0, 1.0, 1.0), 0.9, 0.0),  # a plain frame
]


def generate(out):
    picture = png.Picture(3 * CELL, 2 * CELL)
    for y in range(picture.height):
        for x in range(picture.width):
            colour, frame, fill = LOOKS[y // CELL * 3 + x // CELL]
            outward = sum(abs(2 * (at % CELL + 0.5) / CELL - 1) for at in (x, y))
            alpha = fill + (frame - fill) * noise.smoothstep(0.87, 0.9, outward)
            picture.pixels[y * picture.width + x] = (*colour, alpha * noise.smoothstep(0.98, 0.95, outward))
    out.write("Prefabs/Model/World/map/looks.png", picture.encode())
