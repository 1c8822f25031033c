// Flux to cells: a clock-recovering phase-locked loop.
//
// A drive gives the time between flux transitions; the decoder wants cells
// of one fixed width, a 1 where a transition fell. The loop keeps its own
// cell clock, starting at the width the first intervals show (within 15 % of
// the nominal one), and pulls its phase and its frequency towards each
// transition it meets, so that a disk spun fast or slow, a drive whose speed
// wanders, and transitions that wander off their cell still land in the
// right one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The cells of `count` intervals (in nanoseconds, each the time from one
// transition to the next) at a nominal cell width of `cellNs`: one element
// per cell, 1 where a transition fell. `cells` is replaced. `cellNs` is that
// of a floppy bit rate, 500 ns or more.
void fluxToCells(const std::uint32_t* intervalsNs, std::size_t count, double cellNs,
                 std::vector<std::uint8_t>& cells);
