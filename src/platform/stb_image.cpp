// The one translation unit that compiles the stb image reader and writer,
// used for textures, screenshots and test pictures. The reader knows PNG and
// JPEG only, the game's picture formats: stb's other decoders are the least
// tried on damaged files, and a picture from a downloaded stage is one.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop
