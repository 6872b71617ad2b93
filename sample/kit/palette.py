"""The sample's one palette. A colour is (red, green, blue, alpha), each from 0 to 1, as the screen shows it."""


def rgb(code, alpha=1.0):
    """The colour written as 0xRRGGBB."""
    return ((code >> 16) / 255, (code >> 8 & 255) / 255, (code & 255) / 255, alpha)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def fade(colour, alpha):
    return (*colour[:3], alpha)


def shade(colour, amount):
    """Lighter towards warm daylight (0 to 1) or darker towards cool shadow (0 to -1)."""
    return fade(mix(colour, SUNLIGHT if amount > 0 else INK, abs(amount)), colour[3])


def css(colour):
    """The colour as '#rrggbb', for SVG and for JSON content."""
    return "#" + "".join(f"{round(channel * 255):02x}" for channel in colour[:3])


# Land and water
MEADOW = rgb(0xA3C46A)
GRASS = rgb(0x7FAE58)
LEAF = rgb(0x5C9A4D)
PINE = rgb(0x34705A)
AUTUMN = rgb(0xDB8F3E)
SAND = rgb(0xE3CF9B)
EARTH = rgb(0xA47C52)
ROCK = rgb(0x8A8C96)
SNOW = rgb(0xF1F5F9)
SHALLOWS = rgb(0x6CC0CF)
WATER = rgb(0x3B8DB8)

# What people build and wear
STONE = rgb(0xC4BFB2)
PLASTER = rgb(0xF0E4C8)
WOOD = rgb(0x9A6840)
TIMBER = rgb(0x5F4030)
THATCH = rgb(0xD6B160)
TILE = rgb(0xC0573F)
SLATE = rgb(0x4C6488)
STEEL = rgb(0xC2CCD6)
IRON = rgb(0x5B6472)
GOLD = rgb(0xF0BE48)
LEATHER = rgb(0x7A4E32)
SKIN = rgb(0xEDBB94)

# Banners
AZURE = rgb(0x3A76C4)
CRIMSON = rgb(0xC23B3F)
EMERALD = rgb(0x3AA073)
VIOLET = rgb(0x7E5BB0)

# Light, and the interface
SKY = rgb(0x8FC3EA)
HAZE = rgb(0xD6E6EE)
SUNLIGHT = rgb(0xFFF6E0)
FLAME = rgb(0xFF9A3C)
PARCHMENT = rgb(0xF4EAD2)
NAVY = rgb(0x24344F)
INK = rgb(0x1A1E2E)
WHITE = rgb(0xFFFFFF)
CLEAR = (0.0, 0.0, 0.0, 0.0)
