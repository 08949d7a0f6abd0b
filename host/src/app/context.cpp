#include "app/context.hpp"

#include "app/csp.hpp"
#include "app/identity.hpp"
#include "app/page_files.hpp"
#include "app/settings.hpp"

#include <exception>
#include <pthread.h>
#include <stdexcept>

namespace kelvora::app {

Context build_context() {
    const auto* index = find_page_file("index.html");
    if (index == nullptr || !decompress(*index))
        throw std::runtime_error("a página embutida está ausente ou danificada (index.html)");
    return Context{content_security_policy(build::kBackendUrl), kStartUrl};
}

namespace {

struct Job {
    const std::function<void()>* work;
    std::exception_ptr error;
};

void* run_job(void* arg) {
    auto* job = static_cast<Job*>(arg);
    try {
        (*job->work)();
    } catch (...) {
        job->error = std::current_exception();
    }
    return nullptr;
}

} // namespace

bool run_on_large_stack(const std::function<void()>& work) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    Job job{&work, nullptr};
    pthread_t thread;
    const bool created = pthread_attr_setstacksize(&attr, kContextStackSize) == 0 &&
                         pthread_create(&thread, &attr, run_job, &job) == 0;
    pthread_attr_destroy(&attr);
    if (!created) return false;
    pthread_join(thread, nullptr);
    if (job.error) std::rethrow_exception(job.error);
    return true;
}

} // namespace kelvora::app
