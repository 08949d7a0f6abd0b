import { defineConfig } from '@playwright/test';

/**
 * The Playwright settings of a feature's own suite (ui/<feature>/e2e/playwright.config.ts), its JUnit
 * file named after the feature. The page must come from an origin the backend's CORS allows
 * (127.0.0.1:5173 unless told otherwise).
 */
export function configuracaoDaFeature(feature: string) {
  const pagina = process.env.KELVORA_PAGE_URL ?? 'http://127.0.0.1:5173';
  const resultados = process.env.KELVORA_RESULTS;
  return defineConfig({
    testDir: '.',
    testMatch: '*.spec.ts',
    timeout: 120_000, // the machine is shared with compilers; a slow step is not a failure
    expect: { timeout: 10_000 },
    fullyParallel: true,
    workers: 2,
    reporter: resultados ? [['list'], ['junit', { outputFile: `${resultados}/e2e-${feature}.xml` }]] : 'list',
    outputDir: `${resultados ?? `/tmp/kelvora-e2e-${feature}`}/e2e-${feature}-saida`,
    use: {
      baseURL: pagina,
      locale: 'pt-BR',
      timezoneId: 'America/Sao_Paulo',
      // root in a container: Chromium's sandbox cannot start
      launchOptions: { executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] },
      viewport: { width: 1440, height: 900 },
      trace: 'retain-on-failure',
    },
    webServer: {
      command: `npx vite --config ui/vite.config.ts --port ${new URL(pagina).port} --strictPort`,
      cwd: '../../..', // from the feature's e2e folder, where its config is
      url: pagina,
      reuseExistingServer: true,
      timeout: 60_000,
    },
  });
}
