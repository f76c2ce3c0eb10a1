/*
 * Holds the shared memory; forgetting restores every default, prefix included.
 */
#include "render/RenderMemory.h"

#include "render/TestAndRender.h"

RenderMemory gRenderMemory;

void forgetTestAndRender() { gRenderMemory = RenderMemory{}; }
