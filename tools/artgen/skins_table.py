"""The survivor looks: 24 player skins ("Char/B" n) and 9 bot skins ("Char/A" n).
Each differs in at least body colour, outfit and hat or hair; most carry an accessory."""

PEACH, TAN, BROWN, DEEP, PALE, WARM = "#ffd9b8", "#f0b78c", "#c98b5e", "#8d5a3b", "#ffe8d6", "#e8bf98"
MINT_SKIN, LILAC_SKIN = "#c8f0d8", "#e0d2f7"

YEL, RED, TEAL, SKY, GRAPE, LEAF = "#ffc94a", "#ff6b5b", "#3cc6b4", "#5aa9f0", "#9b7be8", "#7bd36a"
PINK, ORANGE, SNOW, SLATE, NAVY, GOLD = "#ff8fc1", "#ff9a3d", "#f4f1ea", "#6e6888", "#4f6fb8", "#ffcf3f"
BROWN_H, BLACK_H, BLOND_H, GINGER_H, PURPLE_H, GREY_H = "#6b4a3a", "#54486e", "#f5d06b", "#e07a3c", "#9b6fe0", "#b8b3c7"
DENIM, KHAKI, CHAR_ = "#5b7fc4", "#c9a46a", "#57506e"


def S(title, tone, main, second, accent, outfit, pants, shoes, sleeve=None, **kw):
    d = dict(title=title, tone=tone, main=main, second=second, accent=accent, outfit=outfit,
             pants=pants, shoes=shoes, sleeve=sleeve or main)
    d.update(kw)
    return d


PLAYER = [
    S("Pip", PEACH, YEL, "#ffe9a8", RED, "coat", DENIM, RED, hair="tuft", hair_col=BROWN_H),
    S("Scarlet", PALE, RED, "#ffd1c9", SNOW, "hoodie", CHAR_, SNOW, hair="bob", hair_col=BLOND_H),
    S("Tinker", TAN, SNOW, TEAL, GOLD, "overalls", TEAL, ORANGE, sleeve=SNOW, hat="cap", hat_col=ORANGE),
    S("Wren", WARM, SKY, SNOW, RED, "stripes", NAVY, CHAR_, hair="bowl", hair_col=BLACK_H, face="glasses",
      face_col="#3a3247"),
    S("Dot", BROWN, PINK, SNOW, RED, "dots", "#c45c8a", SNOW, hair="pigtails", hair_col=BLACK_H, hat="bow",
      hat_col=RED),
    S("Scout", PEACH, LEAF, "#e9d9a6", ORANGE, "plain", KHAKI, BROWN_H, hat="beanie", hat_col="#4f9a4a",
      neck="kerchief"),
    S("Merlo", LILAC_SKIN, GRAPE, "#ffe066", "#ffe066", "robe", GRAPE, "#5b3f9a", hair="bald", hat="wizard",
      hat_col="#6a4fc4"),
    S("Comet", PALE, ORANGE, "#e8eef5", "#5fe0f5", "suit", ORANGE, SNOW, hair="short", hair_col=GINGER_H,
      hat="antennae", hat_col="#5fe0f5"),
    S("Crumb", TAN, SNOW, "#ffd9a0", RED, "coat", CHAR_, CHAR_, hat="chef", hat_col=SNOW, neck="scarf"),
    S("Shade", DEEP, CHAR_, "#8f87a8", RED, "plain", CHAR_, CHAR_, hair="spiky", hair_col=BLACK_H,
      hat="headband", hat_col=RED, face="mask", face_col=CHAR_),
    S("Mittens", PEACH, GREY_H, "#f4f1ea", PINK, "onesie", GREY_H, "#f4f1ea", hat="hood_cat", hat_col=GREY_H),
    S("Hop", PALE, "#ffc2dc", SNOW, PINK, "onesie", "#ffc2dc", SNOW, hat="hood_bunny", hat_col="#ffd6e8"),
    S("Sir Bun", WARM, "#b7c3d6", "#dfe6f0", RED, "armor", "#8a96ab", CHAR_, hat="helmet", hat_col=RED),
    S("Barnacle", TAN, SNOW, RED, GOLD, "stripes", NAVY, BROWN_H, hair="short", hair_col=BLACK_H, hat="bandana",
      hat_col=RED, face="patch"),
    S("Doc", BROWN, "#e8f6f3", TEAL, TEAL, "coat", TEAL, SNOW, hair="curly", hair_col=BROWN_H, hat="mirror",
      face="glasses", face_col=TEAL),
    S("Riff", PALE, CHAR_, GRAPE, GRAPE, "coat", CHAR_, GRAPE, hair="spiky", hair_col=PURPLE_H, face="shades",
      face_col="#3a3247"),
    S("Your Grace", PEACH, RED, GOLD, SNOW, "cape", "#c44a4a", GOLD, sleeve=RED, hair="short", hair_col=BLOND_H,
      hat="crown"),
    S("Sprint", DEEP, LEAF, SNOW, YEL, "jersey", SNOW, LEAF, hair="short", hair_col=BLACK_H, hat="headband",
      hat_col=YEL),
    S("Puddle", PEACH, "#5fc45a", "#e9f7a8", YEL, "onesie", "#5fc45a", YEL, hat="hood_frog", hat_col="#6fd46a"),
    S("Buzz", TAN, YEL, CHAR_, CHAR_, "bee", CHAR_, CHAR_, hair="short", hair_col=BLACK_H, hat="antennae",
      hat_col=CHAR_),
    S("Sleuth", WARM, KHAKI, "#f4e1b5", BROWN_H, "coat", BROWN_H, BROWN_H, hat="fedora", hat_col="#8f6a45",
      face="monocle", belt=True),
    S("Confetti", BROWN, SKY, YEL, PINK, "dots", NAVY, PINK, hair="afro", hair_col=BLACK_H, hat="party",
      hat_col=PINK),
    S("Rex", PALE, "#7ec96a", "#f2a93b", ORANGE, "onesie", "#7ec96a", "#f2a93b", hat="hood_dino", hat_col="#7ec96a",
      spots=True),
    S("Count Nib", LILAC_SKIN, CHAR_, "#c2334a", "#c2334a", "cape", CHAR_, CHAR_, sleeve=CHAR_, hair="slick",
      hair_col=BLACK_H, neck="collar"),
]

BOTS = [
    S("Snooze", PEACH, SKY, SNOW, YEL, "pajama", SKY, SNOW, hair="tuft", hair_col=BROWN_H, hat="nightcap",
      hat_col=NAVY),
    S("Sprout", TAN, LEAF, SNOW, ORANGE, "pajama", LEAF, "#4f9a4a", hair="curly", hair_col=GINGER_H),
    S("Dozy", BROWN, YEL, SNOW, SKY, "pajama", YEL, SKY, hair="bob", hair_col=BLACK_H, hat="mask_up", hat_col=SKY),
    S("Bunbun", PALE, PINK, SNOW, GRAPE, "pajama", PINK, SNOW, hair="bun", hair_col=BROWN_H),
    S("Beat", WARM, GREY_H, "#f4f1ea", TEAL, "hoodie", CHAR_, TEAL, hair="short", hair_col=BLACK_H,
      hat="headphones", hat_col=TEAL),
    S("Skip", DEEP, ORANGE, SNOW, NAVY, "plain", DENIM, SNOW, hat="cap_back", hat_col=NAVY),
    S("Lulu", PEACH, "#c4b0f0", SNOW, PINK, "pajama", "#c4b0f0", PINK, hair="bob", hair_col=GINGER_H),
    S("Chip", TAN, RED, "#ffd1c9", SNOW, "stripes", CHAR_, CHAR_, hat="beanie", hat_col=SNOW, neck="scarf"),
    S("Bloom", BROWN, "#8ee0c0", SNOW, PINK, "plain", "#4fa88a", SNOW, hair="afro", hair_col=BROWN_H,
      neck="bowtie"),
]

DEFAULT = PLAYER[0]


def all_skins():
    for i, s in enumerate(PLAYER):
        yield "B%d" % i, s
    for i, s in enumerate(BOTS):
        yield "A%d" % i, s
