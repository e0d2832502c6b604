// The busy board frame of bench_board on a 5-6-5 screen surface.
#define BENCH_BOARD_DEPTH 16
#include "bench/board.cpp"
