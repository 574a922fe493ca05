#include "jobs.h"
namespace Bake { void AddTextureJobs(Jobs&) {} }
