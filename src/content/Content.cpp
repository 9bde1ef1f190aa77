// Content: component registry and scene loader live here.
namespace hotel_content_placeholder {}
