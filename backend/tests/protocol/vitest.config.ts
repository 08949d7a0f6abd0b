import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The protocol suite: Node, real network, servers started by run.sh.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL('.', import.meta.url)),
    include: ['*.test.ts'],
    environment: 'node',
    testTimeout: 20_000,
    hookTimeout: 20_000,
    fileParallelism: true,
  },
});
