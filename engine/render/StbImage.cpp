// The one place stb_image and stb_image_write are compiled (PNG decoding for
// textures, PNG encoding for screenshots).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
