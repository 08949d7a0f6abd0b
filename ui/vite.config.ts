/// <reference types="vitest/config" />
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

const raiz = fileURLToPath(new URL('.', import.meta.url));

// Build settings: the CMake build hands them over; a plain `vite` run gets the local ones.
const PADROES: Record<string, string> = {
  VITE_BACKEND_URL: 'http://127.0.0.1:54321',
  VITE_PUBLISHABLE_KEY: 'sb_publishable_kelvoraLocal_0123456789abcdefgh',
  VITE_TRACKING_URL: 'http://127.0.0.1:54321/acompanhar',
  VITE_MAKER_SITE: 'https://ostrevin.com.br',
  VITE_MAKER_SITE_LABEL: 'ostrevin.com.br',
};
for (const [nome, valor] of Object.entries(PADROES)) process.env[nome] ??= valor;

export default defineConfig({
  root: raiz,
  base: './',
  envPrefix: 'VITE_',
  plugins: [react(), tailwindcss()],
  build: {
    outDir: 'dist',
    emptyOutDir: true, // outDir outside ui/ (the build tree) needs this to be explicit
    assetsInlineLimit: 0,
    // Both engines the page runs in know <link rel="modulepreload">: no polyfill watching the document.
    modulePreload: { polyfill: false },
  },
  server: { host: '127.0.0.1', port: 5173, strictPort: true },
  preview: { host: '127.0.0.1', port: 5173, strictPort: true },
  test: {
    root: raiz,
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['e2e/**', 'dist/**', '**/node_modules/**'],
  },
});
