// What the ZorvChart library shows to its host; everything else stays inside it.
#pragma once

#define ZORVCHART_API __attribute__((visibility("default")))
