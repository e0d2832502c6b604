"""Bakewhirl's colours by name, for every picture generator.

The house palette is content/README.md's table: a pair is (light, deep),
the two ends of a top-to-bottom gradient; a single string is one colour.
The accents below it are the colours a theme, a character or a thing adds
to the house palette, each named for what it paints; a *_SHADE is the deeper
tone of the same hue laid over a fill at 35 % opacity.  Generators take
every colour from here (shades in between through drawkit's darker,
lighter and mix), so that a colour changes in one place.
"""

# ---------------------------------------------------------------- house palette
OUTLINE = "#5A3825"                  # dark chocolate, every outline
WHITE = "#FFFFFF"                    # highlights (55 %), glints, icing
SPONGE = ("#F6D7A7", "#E7B982")
FROSTING = ("#FFC6D9", "#F49CBB")    # strawberry frosting
CHOCOLATE = ("#8B5A3C", "#6B4029")
CREAM = ("#FFF4DC", "#F3E2B8")       # vanilla cream
MINT = ("#C8F0DA", "#9BDDB9")
BLUEBERRY = ("#C9CCF6", "#9FA4E8")
LEMON = ("#FFF2A8", "#F6DC6A")
WOOD = ("#D9A066", "#B97A45")        # kitchen wood
METAL = ("#DCE6EE", "#A9B8C4")
BERRY = "#E8474C"                    # berry red
BUTTON = ("#F6929B", "#D9434F")      # berry red buttons
LEAF = "#6DBE5B"                     # leaf green
TILES = "#EAF4F7"
SKY = ("#BFE3F2", TILES)

# ---------------------------------------------------------------- shades
SPONGE_SHADE = "#C9923F"
FROSTING_SHADE = "#D9729A"
CHOCOLATE_SHADE = "#4E2C1B"
MINT_SHADE = "#6FBF94"
BLUEBERRY_SHADE = "#7A80CF"
BUTTON_SHADE = "#A8303B"
CREAM_SHADE = "#B99A6E"
RIBBON_SHADE = "#B83A57"

# ---------------------------------------------------------------- things
LINEN = (WHITE, "#E6EDF2")           # caps, shirts, aprons' white
PLATE = (WHITE, METAL[0])            # china, sails, clouds
OATMEAL = "#EDE4D6"                  # knitted white's deep tone, the name field
FUR = (WHITE, "#E9E1EC")
GLASS = ("#E4F3FA", "#B9D6E6")       # windows and glass cases
GROUT = "#C9DCE4"                    # joints between tiles, sheet grids
STEEL = "#C4D2DC"                    # rings, rivets, shoe soles
GOLD = ("#FFE78A", "#F2B93B")        # coins, stars, trims
GOLD_SHADE = "#C98A2E"
GOLD_EMBOSS = "#E8A32E"              # a mark pressed into a coin
GLOW = ("#FFF6C8", "#FFE08A")        # warm light through a doorway or an oven door
SPARK = "#FFD45A"                    # sparkles and flashes
COOKIE = ("#E9B77A", "#C98A4E")      # baked dough
CHOCOLATE_FROSTING = "#A8714F"       # the chocolate frosting's light tone
SPONGE_TOP = ("#FBE6C4", "#F1CD98")  # the cut top of a sponge
WAX = ("#DDEBFF", "#A9C3EE")         # candles
FLAME = ("#FFB14A", "#F6823A")
EMBER = "#F26A3C"
ORANGE = "#F6A23A"                   # beaks, candle flames, carrots
RIBBON = ("#FF8FAE", "#E8557A")      # ribbons and the loading bar
ROSE = ("#FF8FA8", BERRY)            # sugar roses, hearts
HEART = ("#FF8A9A", BERRY)
STRAWBERRY = ("#FF6A6E", "#D8363C")
SPRIG = ("#9BDD86", LEAF)            # sugar leaves
GRASS = ("#8FD77E", "#4FA84A")
IVY = "#3E8A3A"                      # a leaf's vein
LIME = ("#B8EBA0", LEAF)             # buttons' green face
MEMO = ("#D8F5C8", "#9ED888")        # a paper note
MEMO_LINE = "#5FA84E"
CARD = ("#F3E2B8", "#E2C896")        # the HUD's card panels
COCOA = ("#9A6848", CHOCOLATE[1])    # the HUD's bar
OVEN_WINDOW = ("#7A4A30", "#3E2416")
COLD_OVEN = ("#8A6A5A", "#4E3426")
SOOT = ("#5A4034", "#3A2A22")        # inside a bin
INDIGO = "#6B70C9"
TV_SCREEN = ("#5A6A78", "#2E3A44")
TV_STATIC = ("#9AA6B0", "#3E4A54")   # the snow's ground and its dark specks
BALLOON = ("#FF9A8A", "#F26A6E")
WHIPPED = (WHITE, "#FFE3EC")         # a happy puff's cloud
STORM = ("#D8D2DC", "#A89EAE")       # an angry puff's cloud

# ---------------------------------------------------------------- people
RED = ("#F0707A", "#D43A45")          # Santa's coat, the game's buttons
SKIN = ("#FFE3CC", "#F6C9A8")
SKIN_TAN = ("#F4C9A0", "#E0A878")
PALE = ("#F1E6F4", "#D9C8E2")        # the count's moonlit complexion
HAIR = ("#B07548", "#7F4E2E")        # Posy's warm brown
SHOE_RED = "#F2666A"
MOUTH = "#B8434B"
SLATE = ("#8D93B8", "#6E7399")       # grey-blue trousers
DENIM = ("#7FA8D9", "#5C84B8")
SPROUT = ("#A5E08F", LEAF)           # the little boy's green
NAVY = ("#6F82B8", "#3F5288")        # the businessman's suit
FLANNEL = ("#8C96A8", "#667084")
DARK_LEATHER = ("#6B5A52", "#3E322C")
LAGOON = ("#7FD6D0", "#35A8A4")      # a holiday shirt
KHAKI = (CREAM[1], "#D9C08E")
TYRE = "#4A4F6A"                     # flip-flops and tyres
SAILOR_BLUE = "#7F9BE0"
LILAC = ("#D4A8F0", "#9A62C8")       # the woman's dress
ORCHID = ("#C86A9A", "#9A3F6E")
GINGER = ("#F6A85C", "#D9773A")
SUNSHINE = (LEMON[0], "#F6C84A")
CORAL = "#F27E6B"
STRAW = ("#F8E3A8", "#E2B868")
APRICOT = ("#FFC07A", "#F08A2E")     # the delivery man's jacket
TANGERINE = ("#FFB066", "#E0782A")
PLUM = ("#B46A8E", "#7E3A5E")        # the critic's coat
HEATHER = ("#7C7290", "#595070")
MUSTARD = "#C4A000"                  # a monocle's chain
MOUSTACHE = ("#9A8A9A", "#6E5E70")
CHERRY = ("#E05A6A", "#B8343F")      # the critic's beret
CANDY_PINK = ("#FFB3CF", "#F27AA6")  # cupid's tunic
SACK = ("#C8A078", "#9A7048")
CAPE = ("#6B5A8A", "#40335C")       # the count's coat
CAPE_DEEP = "#3A2E52"                # and his cape's deep tone
DUSK = ("#5A4E70", "#3E3450")        # his trousers
DUSK_DEEP = "#2E2640"                # his shoes' deep tone
DUSK_SLEEVE = "#4E4068"
DUSK_HAIR = "#5A5070"
VELVET = ("#E8575E", "#B8303A")      # the cape's lining
SPEARMINT = ("#A8E8C4", "#5FC08E")   # the rabbit's waistcoat

# ---------------------------------------------------------------- theme accents
# The beach: sand, sea blues and driftwood.
SAND = ("#F6E2B0", "#E3C88A")
DRIFTWOOD = "#C9A266"
SEA = ("#8FD3E8", "#4FA9C9")
DEEP_SEA = ("#6CC3E0", "#3B97BF")
# The circus: red and cream stripes.
CIRCUS_RED = ("#F26A6E", BUTTON[1])
# The casino: deep green felt, wine carpet, gold and the night outside.
FELT = ("#3E9A6E", "#2A7A52")
BAIZE = ("#2F7A5A", "#1F5A40")
WINE = ("#6B3A4A", "#4E2A36")
NIGHT = ("#2B2350", "#4A3A7A")

# ---------------------------------------------------------------- the comics and the storm
# The comics' paper and gutters, Posy's grandmother, and the game-over
# night: the storm's sky, its clouds, the rain and the lightning's light.
COMIC_PAPER = ("#FFF8EA", "#F7EACB")
GRANNY_HAIR = ("#F2EEF4", "#CFC7D8")
CARDIGAN = ("#B9A4E0", "#8F78C4")
STORM_SKY = ("#3B4266", "#242943")
STORM_CLOUD = ("#6E7396", "#474C6E")
STORM_STREET = ("#4E4A5E", "#34313F")
RAIN = "#B9C8F0"
LIGHTNING = ("#FFFBE0", "#FFE98A")
