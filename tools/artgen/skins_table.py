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
    S("Pyjama kid", PEACH, SKY, SNOW, YEL, "pajama", SKY, SNOW, hair="tuft", hair_col=BROWN_H),
    S("Night-cap sleeper", PALE, "#c4b0f0", SNOW, PINK, "stripes", "#c4b0f0", PINK, hair="short", hair_col=GINGER_H,
      hat="nightcap", hat_col=NAVY),
    S("Flashlight scout", TAN, LEAF, "#e9d9a6", ORANGE, "plain", KHAKI, BROWN_H, hair="tuft", hair_col=BLACK_H,
      hat="headlamp", hat_col="#4f9a4a", neck="kerchief"),
    S("Raincoat runner", WARM, YEL, "#ffe9a8", RED, "coat", DENIM, RED, hat="souwester", hat_col=YEL),
    S("Hoodie sneaker", BROWN, RED, "#ffd1c9", SNOW, "hoodie", CHAR_, SNOW, hat="hood", hat_col=RED),
    S("Astronaut", PALE, SNOW, ORANGE, "#5fe0f5", "suit", SNOW, ORANGE, hair="short", hair_col=BLOND_H,
      hat="astro", hat_col="#e8eef5"),
    S("Little knight", WARM, "#b7c3d6", "#dfe6f0", RED, "armor", "#8a96ab", CHAR_, hat="helmet", hat_col=RED),
    S("Ninja", DEEP, CHAR_, "#8f87a8", RED, "plain", CHAR_, CHAR_, hair="spiky", hair_col=BLACK_H,
      hat="headband", hat_col=RED, face="mask", face_col=CHAR_),
    S("Pirate", TAN, SNOW, RED, GOLD, "stripes", NAVY, BROWN_H, hair="short", hair_col=BLACK_H, hat="bandana",
      hat_col=RED, face="patch"),
    S("Chef", PEACH, SNOW, "#ffd9a0", RED, "coat", CHAR_, CHAR_, hat="chef", hat_col=SNOW, neck="scarf"),
    S("Firefighter", BROWN, "#e8503f", YEL, YEL, "fire", "#e8503f", CHAR_, hat="fireman", hat_col="#e8503f"),
    S("Doctor", PALE, "#e8f6f3", TEAL, TEAL, "coat", TEAL, SNOW, hair="curly", hair_col=BROWN_H, hat="mirror",
      face="glasses", face_col=TEAL),
    S("Wizard", LILAC_SKIN, GRAPE, "#ffe066", "#ffe066", "robe", GRAPE, "#5b3f9a", hair="bald", hat="wizard",
      hat_col="#6a4fc4"),
    S("Bunny onesie", PALE, "#ffc2dc", SNOW, PINK, "onesie", "#ffc2dc", SNOW, hat="hood_bunny", hat_col="#ffd6e8"),
    S("Dino onesie", PEACH, "#7ec96a", "#f2a93b", ORANGE, "onesie", "#7ec96a", "#f2a93b", hat="hood_dino",
      hat_col="#7ec96a", spots=True),
    S("Robot suit", TAN, "#aebacb", "#5fe0f5", RED, "suit", "#8a96ab", "#6e7a90", hat="robot", hat_col="#aebacb"),
    S("Superhero cape", WARM, NAVY, RED, GOLD, "cape", NAVY, RED, sleeve=NAVY, hair="slick", hair_col=BLACK_H,
      face="mask", face_col=RED),
    S("Detective", WARM, KHAKI, "#f4e1b5", BROWN_H, "coat", BROWN_H, BROWN_H, hat="fedora", hat_col="#8f6a45",
      face="monocle", belt=True),
    S("Ghost sheet", PALE, "#eeeaf8", "#c9bfe6", "#9b7be8", "sheet", "#eeeaf8", "#c9bfe6", hat="hood",
      hat_col="#eeeaf8"),
    S("Pumpkin head", BROWN, ORANGE, "#4f9a4a", YEL, "jersey", "#c9702a", "#4f9a4a", hair="bald", hat="pumpkin",
      hat_col=ORANGE),
    S("Snowman", PALE, SNOW, "#54486e", RED, "snowman", SNOW, "#54486e", hat="tophat", hat_col="#6e6490",
      neck="scarf", face="carrot"),
    S("Mummy wraps", TAN, "#e9dfc4", "#c9b98f", "#c9b98f", "wraps", "#e9dfc4", "#c9b98f", hat="wraps",
      hat_col="#e9dfc4"),
    S("Vampire cloak", LILAC_SKIN, CHAR_, "#c2334a", "#c2334a", "cape", CHAR_, CHAR_, sleeve=CHAR_, hair="slick",
      hair_col=BLACK_H, neck="collar"),
    S("Golden champion", DEEP, GOLD, "#fff1b0", RED, "jersey", "#e0a92a", SNOW, hair="short", hair_col=BLACK_H,
      hat="crown", neck="medal"),
]

# Bots wear overalls in their named colour over a plain shirt, each with its own hair or hat.
BOTS = [
    S("Blue overalls", PEACH, SNOW, "#5a8ff0", YEL, "overalls", "#5a8ff0", CHAR_, sleeve=SNOW, hair="tuft",
      hair_col=BROWN_H),
    S("Green overalls", TAN, "#ffe9a8", "#5fbf5a", ORANGE, "overalls", "#5fbf5a", BROWN_H, sleeve="#ffe9a8",
      hat="cap", hat_col=ORANGE),
    S("Red overalls", PALE, SNOW, "#e8503f", GOLD, "overalls", "#e8503f", CHAR_, sleeve=SNOW, hair="bob",
      hair_col=BLOND_H, face="glasses", face_col="#54486e"),
    S("Yellow overalls", BROWN, "#ffd1e4", "#f5c02e", RED, "overalls", "#f5c02e", SNOW, sleeve="#ffd1e4",
      hair="pigtails", hair_col=BLACK_H, hat="bow", hat_col=RED),
    S("Purple overalls", WARM, GREY_H, "#8f6fe0", TEAL, "overalls", "#8f6fe0", TEAL, sleeve=GREY_H, hair="spiky",
      hair_col=GINGER_H, hat="headphones", hat_col=TEAL),
    S("Orange overalls", DEEP, SNOW, "#ff8a2e", NAVY, "overalls", "#ff8a2e", SNOW, sleeve=SNOW, hat="beanie",
      hat_col=NAVY),
    S("Grey overalls", PEACH, "#bde3f8", "#9a96ab", RED, "overalls", "#9a96ab", RED, sleeve="#bde3f8", hair="afro",
      hair_col=BROWN_H, neck="bowtie"),
    S("Pink overalls", TAN, SNOW, "#ff8fc1", GRAPE, "overalls", "#ff8fc1", SNOW, sleeve=SNOW, hair="bun",
      hair_col=BLACK_H),
    S("Teal overalls", BROWN, "#ffe9a8", "#2fb5a5", PINK, "overalls", "#2fb5a5", CHAR_, sleeve="#ffe9a8",
      hat="cap_back", hat_col=PINK, face="shades", face_col="#54486e"),
]

DEFAULT = PLAYER[0]


def all_skins():
    for i, s in enumerate(PLAYER):
        yield "B%d" % i, s
    for i, s in enumerate(BOTS):
        yield "A%d" % i, s
