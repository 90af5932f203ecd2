#pragma once
// Whether a picture file holds all the pixel data its own headers promise. The image reader
// takes a cut BMP, JPEG or GIF as good and fills what is missing with leftover memory, grey or
// black; these checks read the file's structure so such a file is refused instead.

#include <QByteArray>

// False when bytes are a BMP, JPEG or GIF whose pixel data ends before its end as the format
// defines it (a BMP shorter than its rows, a RLE bitmap without its end mark, a JPEG without
// its end-of-image marker after the scan, a GIF whose first image's data blocks are cut).
// True for complete files of those kinds and for any other content, which the image reader
// judges by itself.
bool pictureDataComplete(const QByteArray& bytes);
