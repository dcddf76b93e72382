// SPDX-License-Identifier: MIT
// Drawing by WebGL2 on the canvas `view`: each frame the page's palette indices (R8UI,
// 640 x 350) and its 16 colours (RGBA8UI), and each time the view's size changes its column
// and row tables (RGBA16UI, one texel a column or row: the two picture pixels and the weight of
// the second in 256ths, as the processor's drawing reads them). Each view pixel is the blend of
// blends the processor makes, in the same integers, so the two pictures are the same bytes.
/* exported pageWebgl */
const pageWebgl = (function () {
  // One triangle over the whole view.
  const vertexShader = `#version 300 es
void main() {
    gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1),
                       0.0, 1.0);
}
`;

  const fragmentShader = `#version 300 es
precision highp float;
precision highp int;
precision highp usampler2D;
uniform usampler2D page;    // 640 x 350 palette indices
uniform usampler2D colours; // 16 x 1
uniform usampler2D columns; // view width x 1: picture column, the next, weight
uniform usampler2D rows;    // view height x 1: page row, the next, weight
uniform int height;         // the view's, in pixels
out vec4 shown;

uvec3 pixel(uint x, uint y) {
    uint i = texelFetch(page, ivec2(x, y), 0).r & 15u;
    return texelFetch(colours, ivec2(i, 0u), 0).rgb;
}

// a and b by next / 256 of b, each channel rounded to the nearest as the processor does.
uvec3 blend(uvec3 a, uvec3 b, uint next) {
    return (a * (256u - next) + b * next + 128u) >> 8u;
}

uvec3 widened(uvec3 c, uint y) {
    uvec3 a = pixel(c.x, y);
    return c.z == 0u ? a : blend(a, pixel(c.y, y), c.z);
}

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    uvec3 c = texelFetch(columns, ivec2(at.x, 0), 0).xyz;
    uvec3 r = texelFetch(rows, ivec2(height - 1 - at.y, 0), 0).xyz;
    uvec3 top = widened(c, r.x);
    uvec3 v = r.z == 0u ? top : blend(top, widened(c, r.y), r.z);
    shown = vec4(vec3(v) / 255.0, 1.0);
}
`;

  // Whether the GL under WebGL, by its renderer's name, draws on the processor.
  function onProcessor(renderer) {
    return /SwiftShader|llvmpipe|softpipe|lavapipe|swrast|Software|Basic Render/i.test(renderer);
  }

  // The name of the GL under WebGL: some browsers give it as the renderer, others only through
  // an extension.
  function rendererOf(gl) {
    let name = String(gl.getParameter(gl.RENDERER));
    if (name === "WebKit WebGL") {
      const info = gl.getExtension("WEBGL_debug_renderer_info");
      if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL));
    }
    return name;
  }

  function program(gl) {
    const compile = function (kind, text) {
      const s = gl.createShader(kind);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    };
    const p = gl.createProgram();
    gl.attachShader(p, compile(gl.VERTEX_SHADER, vertexShader));
    gl.attachShader(p, compile(gl.FRAGMENT_SHADER, fragmentShader));
    gl.linkProgram(p);
    if (gl.getProgramParameter(p, gl.LINK_STATUS)) return p;
    for (const s of gl.getAttachedShaders(p))
      console.warn("brownian: the view's WebGL2 shader: " + gl.getShaderInfoLog(s));
    console.warn("brownian: the view's WebGL2 program: " + gl.getProgramInfoLog(p));
    return null;
  }

  // A drawer on `canvas`, or null where WebGL2 is not there, or runs on the processor and is
  // not `wanted` anyway. `lost()` is called if its context is lost (the GPU reset, too many
  // contexts).
  function start(canvas, wanted, lost) {
    const gl = canvas.getContext("webgl2", { alpha: false, antialias: false, depth: false,
      stencil: false, premultipliedAlpha: false, preserveDrawingBuffer: false,
      failIfMajorPerformanceCaveat: !wanted });
    if (!gl) return null;
    if (!wanted && onProcessor(rendererOf(gl))) {
      const lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return null;
    }
    const p = program(gl);
    if (!p) return null;
    gl.useProgram(p);
    gl.disable(gl.DITHER);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.bindVertexArray(gl.createVertexArray());
    const units = { page: 0, colours: 1, columns: 2, rows: 3 };
    const textures = {};
    const texture = function (name) {
      gl.activeTexture(gl.TEXTURE0 + units[name]);
      gl.deleteTexture(textures[name] || null);
      const t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      textures[name] = t;
    };
    for (const name of Object.keys(units)) {
      texture(name);
      gl.uniform1i(gl.getUniformLocation(p, name), units[name]);
    }
    const height = gl.getUniformLocation(p, "height");
    const most = gl.getParameter(gl.MAX_TEXTURE_SIZE);
    gl.activeTexture(gl.TEXTURE0);
    gl.texStorage2D(gl.TEXTURE_2D, 1, gl.R8UI, 640, 350);
    gl.activeTexture(gl.TEXTURE1);
    gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8UI, 16, 1);
    gl.activeTexture(gl.TEXTURE0);
    const drawer = {
      gl,
      // Whether it still draws: false once its context is lost.
      get working() { return !gl.isContextLost(); },
      // The view's tables: `columns` and `rows`, four 16-bit numbers a column or row (see
      // above), w and h of them; false where WebGL cannot draw a view of that size.
      tables(columns, w, rows, h) {
        if (gl.isContextLost() || w > most || h > most || gl.drawingBufferWidth !== w ||
          gl.drawingBufferHeight !== h)
          return false;
        const table = function (name, data, n) {
          texture(name);
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA16UI, n, 1, 0, gl.RGBA_INTEGER,
            gl.UNSIGNED_SHORT, data);
        };
        table("columns", columns, w);
        table("rows", rows, h);
        gl.activeTexture(gl.TEXTURE0);
        gl.viewport(0, 0, w, h);
        gl.uniform1i(height, h);
        return true;
      },
      // The page's 640 x 350 palette indices and its 16 colours (64 RGBA bytes) into WebGL
      // (`page` null: those it has), and the view drawn from them.
      draw(page, colours) {
        if (page) {
          gl.activeTexture(gl.TEXTURE1);
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 16, 1, gl.RGBA_INTEGER, gl.UNSIGNED_BYTE,
            colours);
          gl.activeTexture(gl.TEXTURE0);
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 640, 350, gl.RED_INTEGER, gl.UNSIGNED_BYTE,
            page);
        }
        gl.drawArrays(gl.TRIANGLES, 0, 3);
      },
      // The view's w x h RGBA pixels, top row first. The drawing buffer is cleared once the
      // page has shown it: drawn again, then read in the same task.
      pixels(w, h) {
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        const up = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, up);
        const out = new Uint8Array(w * h * 4);
        for (let y = 0; y < h; ++y)
          out.set(up.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
        return out;
      },
    };
    canvas.addEventListener("webglcontextlost", function () { lost(drawer); });
    return drawer;
  }

  return { onProcessor, start };
})();
if (typeof module === "object") module.exports = pageWebgl;
