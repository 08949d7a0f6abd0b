import { defineConfig } from '@playwright/test';

// The page must come from an origin the backend's CORS allows (127.0.0.1:5173 unless told otherwise).
const PAGINA = process.env.KELVORA_PAGE_URL ?? 'http://127.0.0.1:5173';
const resultados = process.env.KELVORA_RESULTS;

export default defineConfig({
  testDir: '.',
  testMatch: '*.spec.ts',
  timeout: 120_000, // the machine is shared with compilers; a slow step is not a failure
  expect: { timeout: 10_000 },
  fullyParallel: true,
  workers: 2,
  reporter: resultados ? [['list'], ['junit', { outputFile: `${resultados}/e2e-management.xml` }]] : 'list',
  outputDir: `${resultados ?? '/tmp/kelvora-e2e-management'}/e2e-management-saida`,
  use: {
    baseURL: PAGINA,
    locale: 'pt-BR',
    timezoneId: 'America/Sao_Paulo',
    // root in a container: Chromium's sandbox cannot start
    launchOptions: { executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] },
    viewport: { width: 1440, height: 900 },
    trace: 'retain-on-failure',
  },
  webServer: {
    command: `npx vite --config ui/vite.config.ts --port ${new URL(PAGINA).port} --strictPort`,
    cwd: '../../..',
    url: PAGINA,
    reuseExistingServer: true,
    timeout: 60_000,
  },
});
