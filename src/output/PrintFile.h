// The print command's writers: the printer raster "bild.pcl" of the window's drawing, its bitmap
// variant "bild.bmp", and the choice between them.
#pragma once

#include <string>

namespace zn {

class Canvas;
class OutputFile;
struct Settings;

// width and height are the window's outer Width and Height. Each writer replaces its file only
// once it is complete and throws IoError naming the file and the reason, leaving the previous
// file intact; the names are the window's own, so a link there is followed only to a file of the
// link's owner. The canvas is only read.
void writePrintFile(const Canvas& canvas, int width, int height, const Settings& settings,
                    const std::string& path = "bild.pcl");
void writeBitmapFile(const Canvas& canvas, int width, int height,
                     const std::string& path = "bild.bmp");
// The same into a file open for it, leaving the file open.
void writePrintFile(const Canvas& canvas, int width, int height, const Settings& settings,
                    OutputFile& file);
void writeBitmapFile(const Canvas& canvas, int width, int height, OutputFile& file);

// The print command's step: the bitmap when bitmapPrint is on, else the printer raster.
void writePrint(const Canvas& canvas, int width, int height, const Settings& settings);

}  // namespace zn
