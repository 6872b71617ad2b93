"""What the sample's generators share: the palette, and writers of models, pictures and sounds.

Everything here uses the standard library only and gives the same bytes on every run. Space is the engine's:
left-handed, +x right, +y up, +z forward, one unit a metre, angles in degrees.
"""
