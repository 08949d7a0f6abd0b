import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The desktop suite drives real program windows on one X display: one test at a time.
export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  test: {
    include: ['*.test.ts'],
    fileParallelism: false,
    maxWorkers: 1,
    testTimeout: 90_000,
    hookTimeout: 30_000,
  },
});
