/*
 * Holds the one shared table of stock effect handles.
 */
#include "world/stock_effects.h"

StockEffects ptcl_StockEffects;
