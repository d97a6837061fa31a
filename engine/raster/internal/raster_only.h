// Included first by every header under raster/internal/: those headers are
// the raster library's own workings and may change at any time, so only the
// library (and its white-box tests, through mivo_raster_internals) may use
// them. Everyone else draws through canvas.h, mask.h, path.h and stroke.h.
#pragma once

#if !defined(MIVO_RASTER_INTERNAL)
#error "raster/internal/ headers are private to the raster library; include its public headers"
#endif
