// SPDX-License-Identifier: MIT
// Whether a GPU draws the window: without one (a VM, Xvfb, a remote X server) GL could only be
// drawn by the CPU, at several times the CPU and memory of the window's own path.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "private/window.h"

namespace display {

// A render node of the kernel's graphics drivers or NVIDIA's own device files.
bool have_gpu() {
    namespace fs = std::filesystem;
    auto any = [](const char* folder, const char* prefix) {
        std::error_code e;
        for (fs::directory_iterator i(folder, e), end; !e && i != end; i.increment(e))
            if (i->path().filename().string().rfind(prefix, 0) == 0) return true;
        return false;
    };
    return any("/dev/dri", "renderD") || any("/dev", "nvidia");
}

// Known by the name GL gives its renderer, once the renderer has made its GL.
bool gl_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using get_string = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    const auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = gl_get_string ? gl_get_string(gl_renderer) : nullptr;
    if (!name) return false;
    const std::string n(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (n.find(software) != std::string::npos) return true;
    return false;
}

} // namespace display
