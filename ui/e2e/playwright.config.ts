import { defineConfig } from '@playwright/test';

const resultados = process.env['KELVORA_RESULTS'] ?? '/tmp/kelvora-e2e';

export default defineConfig({
  testDir: '.',
  testMatch: '*.spec.ts',
  outputDir: `${resultados}/e2e-saida`,
  fullyParallel: false,
  workers: 1,
  retries: 0,
  timeout: 120_000, // the machine is shared with compilers; a slow step is not a failure
  expect: { timeout: 10_000 },
  reporter: [['list'], ['junit', { outputFile: `${resultados}/e2e.xml` }]],
  use: {
    baseURL: process.env['KELVORA_PAGE_URL'] ?? 'http://127.0.0.1:5173/',
    headless: true,
    viewport: { width: 1280, height: 800 },
    locale: 'pt-BR',
    timezoneId: 'America/Sao_Paulo',
    trace: 'retain-on-failure',
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
});
