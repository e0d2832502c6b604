#!/usr/bin/env bash
# Pictures of the game as a real window shows it: starts the program inside a
# virtual X server with a fresh settings and data folder, grabs its window
# every few milliseconds from the first frame to the end of the loading
# screen's fade, and keeps three of the grabs as PNG files in $SHOTS_DIR
# (default build/shots/game): start.png (the title before the bar moves),
# mid-load.png (the bar partly filled), mid-fade.png (the fade to black half
# way).  Fails when the window never shows one of them.
# Then the cake sheets, drawn by the game's own cake drawing from the packed
# pictures and cake file: every cake type in one and two tiers, frosted and
# decorated, and the cookie, at scale 1.0 (cakes.png) and at the mid-screen
# scale 0.5 (cakes-game.png), in $CAKE_SHOTS_DIR (default build/shots/cakes).
# Then the heroine of level 1 in every facing, empty-handed and carrying a
# cake (heroine.png), in $HEROINE_SHOTS_DIR (default build/shots/heroine).
# Then each theme's kitchen drawn by the game's kitchen from the packed
# files: the first day as the career starts (levelN-start.png) and the last
# day with every upgrade bought (levelN-full.png), in $KITCHEN_SHOTS_DIR
# (default build/shots/kitchens).
# Then the level HUD with one and four lives (the second with the goal
# banner at full size and the clock gauge turned), the closing sign on its
# way down and at the top edge, in $HUD_SHOTS_DIR (default build/shots/hud).
# Then every customer type of the game's file, one sheet a type (<guid>.png):
# waiting with its order bubble and hearts, reading the menu, happy with its
# cake being wrapped, bored with its orange outline, eating, under the mouse,
# the box closed, and gone in a puff leaving its money, in
# $CUSTOMER_SHOTS_DIR (default build/shots/customers).
# Then the game's dialogs: the options dialog, the confirm question, the name
# prompt and the message box, in $DIALOG_SHOTS_DIR (default
# build/shots/dialogs).
# Then the results panel over a day's kitchen after a won day (panel-won.png)
# and a lost one (panel-lost.png), and the save-slot dialog over it
# (panel-save.png), in $BOARD_SHOTS_DIR (default build/shots/board).
# Then real sub-levels started by the developer's debug file and played with
# clicks on the test clock, drawn with their dialogs, in the same folder: the
# shop busy with customers, the heroine carrying a cake, the oven,
# the HUD and the clock (busy-shop.png), the pause's options dialog over the veiled
# board (pause.png), the results panel the board puts up at the end of a won
# and a lost day (board-won.png, board-lost.png) and the save-slot dialog
# over it (board-save.png).
# Then the high-score screen from the packed content: the all-time list from
# the local SOAP test server after a game over (online.png), the local view
# with the reported score's row in red (local-reported.png), and the screen
# without the score service, its online views disabled (offline.png), in
# $HSCORE_SHOTS_DIR (default build/shots/hscores).
# Then the shop on day 2 of the home town: an oven offer pointed at and
# chosen, with its sunburst and the sign (hovered-offer.png), Posy's offer
# (posy-offer.png) and the message after the purchase (purchase-message.png),
# in $SHOP_SHOTS_DIR (default build/shots/shop).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
export SHOTS_DIR=${SHOTS_DIR:-$PWD/$BUILD_DIR/shots/game}
CAKE_SHOTS_DIR=${CAKE_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/cakes}
HEROINE_SHOTS_DIR=${HEROINE_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/heroine}
KITCHEN_SHOTS_DIR=${KITCHEN_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/kitchens}
HUD_SHOTS_DIR=${HUD_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/hud}
CUSTOMER_SHOTS_DIR=${CUSTOMER_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/customers}
DIALOG_SHOTS_DIR=${DIALOG_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/dialogs}
BOARD_SHOTS_DIR=${BOARD_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/board}
HSCORE_SHOTS_DIR=${HSCORE_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/hscores}
MAP_SHOTS_DIR=${MAP_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/map}
MENU_SHOTS_DIR=${MENU_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/menu}
SHOP_SHOTS_DIR=${SHOP_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/shop}
STORY_SHOTS_DIR=${STORY_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/story}
TUTORIAL_SHOTS_DIR=${TUTORIAL_SHOTS_DIR:-$PWD/$BUILD_DIR/shots/tutorial}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j4 --target bakewhirl content test_game test_gamescores test_gamemap test_menu
mkdir -p "$SHOTS_DIR"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/share" "$work/grabs"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1024x768x24" bash scripts/shots-grab.sh "$BUILD_DIR/bakewhirl" "$work/grabs"
python3 scripts/shots-pick.py "$work/grabs" "$SHOTS_DIR"
# sheet FOLDER FILTER [SUITE]: the tests of SUITE (default test_game) matching
# FILTER draw their sheets into FOLDER.
sheet() {
  mkdir -p "$1"
  SHOTS_DIR="$1" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
    "$BUILD_DIR/${3:-test_game}" --gtest_filter="$2"
}
sheet "$CAKE_SHOTS_DIR" 'GameCakes.Sheet*'
sheet "$HEROINE_SHOTS_DIR" 'GameHeroine.Sheet*'
sheet "$KITCHEN_SHOTS_DIR" 'GameKitchens.Sheet*'
sheet "$HUD_SHOTS_DIR" 'HudShots.*'
sheet "$CUSTOMER_SHOTS_DIR" 'CustomerShots.*'
sheet "$DIALOG_SHOTS_DIR" 'DialogShots.*'
sheet "$BOARD_SHOTS_DIR" 'EndScreenShots.*'
sheet "$BOARD_SHOTS_DIR" 'BoardShots.*'
# Each theme's kitchen on its level's last day, filling up with customers
# (board/busy-level1.png to busy-level4.png).
sheet "$BOARD_SHOTS_DIR" '*BoardShotsOfEachTheme.*'
# The first day as a player sees it, taken by the sheets above: a bored and a
# hovered customer on every customer sheet; a full queue, neighbouring
# bubbles side by side, a bored and a hovered customer (board/queue.png); the
# pause dialog (board/pause.png); the save-slot dialog (board/board-save.png);
# the HUD with one and four lives (hud/); the results panel of a day won and
# of a day lost, played with clicks, with their figures (board/board-won.png,
# board/board-lost.png).
sheet "$HSCORE_SHOTS_DIR" 'ScreenShots.*' test_gamescores
# The map screen on each level from the packed content: the level's passed
# candles, the open one lit, the locked ones bare, Posy on her way and then
# arrived, and the day's start card (map-levelN-walking.png, map-levelN.png).
sheet "$MAP_SHOTS_DIR" 'ShownMap.Sheet*' test_gamemap
# The main menu: pages 0, 1, 13 and 999 and the name prompt.
sheet "$MENU_SHOTS_DIR" 'MainMenuFlow.Shots*' test_menu
# The shop: a hovered offer, the sign, the purchase message.
sheet "$SHOP_SHOTS_DIR" 'ShopShots.*'
# The comics, the game-over pages and the shop tutorial's slides.
sheet "$STORY_SHOTS_DIR" 'StoryShots.*'
# The tutorial: a hint, the arrow at two blink phases, a customer's bubble.
sheet "$TUTORIAL_SHOTS_DIR" 'TutorialShots.*'
ls -1 "$SHOTS_DIR"/*.png "$CAKE_SHOTS_DIR"/*.png "$HEROINE_SHOTS_DIR"/*.png "$KITCHEN_SHOTS_DIR"/*.png "$HUD_SHOTS_DIR"/*.png \
  "$CUSTOMER_SHOTS_DIR"/*.png "$DIALOG_SHOTS_DIR"/*.png "$BOARD_SHOTS_DIR"/*.png "$HSCORE_SHOTS_DIR"/*.png
ls -1 "$STORY_SHOTS_DIR"/*.png
sheet "$TUTORIAL_SHOTS_DIR" 'TutorialShots.*:*/ShippedTutorial.*'
ls -1 "$SHOTS_DIR"/*.png "$CAKE_SHOTS_DIR"/*.png "$HEROINE_SHOTS_DIR"/*.png "$KITCHEN_SHOTS_DIR"/*.png "$HUD_SHOTS_DIR"/*.png \
  "$CUSTOMER_SHOTS_DIR"/*.png "$DIALOG_SHOTS_DIR"/*.png "$BOARD_SHOTS_DIR"/*.png "$HSCORE_SHOTS_DIR"/*.png \
  "$MAP_SHOTS_DIR"/*.png "$MENU_SHOTS_DIR"/*.png "$SHOP_SHOTS_DIR"/*.png "$STORY_SHOTS_DIR"/*.png "$TUTORIAL_SHOTS_DIR"/*.png
