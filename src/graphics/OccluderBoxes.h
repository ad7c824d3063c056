#pragma once

// Finding the closed boxes among a mesh's flat faces: a block of a city piece
// (a tower's body, a stair hut) is four walls and a roof, each one quad.
// Taken whole, a box covers the cells along the edges between its sides as
// well, where no single side covers a whole cell.

#include <vector>

#include "graphics/Direct3D9Mesh.h"

// Takes out of `faces` the sides of every axis-aligned box they close (a
// horizontal rectangle on top, four walls down to one height, all wound
// alike, and a bottom if there is one) and returns the boxes, largest first;
// boxes whose largest side is smaller than `smallest_area` stay faces.
std::vector<Direct3D9Mesh::OccluderBox> take_occluder_boxes(std::vector<Direct3D9Mesh::OccluderFace>& faces,
                                                            float smallest_area);
