// The heap setting the 3D views need when OpenGL is Mesa's software renderer (no graphics card,
// or a remote display).
#pragma once

// The software renderer takes and frees its working memory for every frame. glibc would give
// the top of its heap back to the system after each frame and fault it in again on the next:
// a frame of millions of points then takes several times longer. Keeps 64 MB at the top of the
// heap instead, for the whole process; only the first call does anything.
void keepHeapTopForSoftwareRendering();
