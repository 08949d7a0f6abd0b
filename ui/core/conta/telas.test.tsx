// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import type { ReactNode } from 'react';

const falso = vi.hoisted(() => ({
  rpc: vi.fn(),
  signInWithPassword: vi.fn(),
  sessao: null as unknown,
  recarregarPerfil: vi.fn(async () => {}),
}));

vi.mock('../backend', () => ({
  backend: { rpc: falso.rpc, auth: { signInWithPassword: falso.signInWithPassword } },
}));
vi.mock('../useSessao', () => ({
  sessao: { obter: () => ({ sessao: falso.sessao }), recarregarPerfil: falso.recarregarPerfil, sair: vi.fn() },
}));
vi.mock('../sondagem', () => ({ sondarServidor: () => new Promise(() => {}) }));

import { CriarLoja } from './CriarLoja';
import { Entrar } from './Entrar';

function montar(tela: ReactNode, rota: string) {
  render(
    <MemoryRouter initialEntries={[rota]}>
      <Routes>
        <Route path={rota} element={tela} />
        <Route path="/painel" element={<p>painel aberto</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

beforeEach(() => {
  localStorage.clear();
  falso.sessao = { user: { id: 'u', email: 'joao@loja.com', user_metadata: {} } };
  falso.rpc.mockReset();
  falso.signInWithPassword.mockReset();
  falso.recarregarPerfil.mockClear();
});
afterEach(cleanup);

function preencherLoja() {
  fireEvent.change(screen.getByLabelText('Nome da loja'), { target: { value: 'Loja do João' } });
  fireEvent.change(screen.getByLabelText('Telefone (WhatsApp)'), { target: { value: '11987654321' } });
  fireEvent.click(screen.getByRole('button', { name: 'Criar loja' }));
}

describe('store creation', () => {
  it('without a session says so and sends nothing', async () => {
    falso.sessao = null;
    montar(<CriarLoja />, '/criar-loja');
    preencherLoja();
    expect(await screen.findByText('sessão expirada; entre de novo')).toBeTruthy();
    expect(falso.rpc).not.toHaveBeenCalled();
  });

  it('a refusal shows the translated error and keeps the form', async () => {
    falso.rpc.mockResolvedValueOnce({ data: null, error: { message: 'duplicate key value violates unique constraint "tenants_slug_key"' } });
    montar(<CriarLoja />, '/criar-loja');
    preencherLoja();
    expect(await screen.findByText('Já existe loja com esse nome; ajuste um pouco')).toBeTruthy();
    expect((screen.getByLabelText('Telefone (WhatsApp)') as HTMLInputElement).value).toBe('(11) 98765-4321');
    expect(falso.rpc).toHaveBeenCalledTimes(1);
  });

  it('a failure of the sample data goes to the console only; the profile is reloaded before the dashboard', async () => {
    const consola = vi.spyOn(console, 'error').mockImplementation(() => {});
    falso.rpc
      .mockResolvedValueOnce({ data: 'id-da-loja', error: null })
      .mockResolvedValueOnce({ data: null, error: { message: 'boom' } });
    montar(<CriarLoja />, '/criar-loja');
    preencherLoja();
    expect(await screen.findByText('painel aberto')).toBeTruthy();
    expect(falso.rpc.mock.calls.map((c) => c[0])).toEqual(['criar_loja', 'semear_dados_exemplo']);
    expect(consola).toHaveBeenCalledWith('falha ao semear dados de exemplo:', 'boom');
    expect(falso.recarregarPerfil).toHaveBeenCalledTimes(1);
    consola.mockRestore();
  });

  it('without the sample option only the store is created', async () => {
    falso.rpc.mockResolvedValueOnce({ data: 'id', error: null });
    montar(<CriarLoja />, '/criar-loja');
    fireEvent.click(screen.getByLabelText('Começar com dados de exemplo'));
    expect(screen.queryByText(/2 clientes, 3 ordens/)).toBeNull();
    preencherLoja();
    expect(await screen.findByText('painel aberto')).toBeTruthy();
    expect(falso.rpc.mock.calls.map((c) => c[0])).toEqual(['criar_loja']);
  });
});

describe('sign-in', () => {
  it('a remembered e-mail fills the field and puts the cursor in the password', () => {
    localStorage.setItem('ostrevin:ultimo-email', 'ana@loja.com');
    montar(<Entrar />, '/entrar');
    expect((screen.getByLabelText('E-mail') as HTMLInputElement).value).toBe('ana@loja.com');
    expect(document.activeElement).toBe(screen.getByLabelText('Senha'));
  });

  it('remembers the trimmed e-mail only after a successful sign-in', async () => {
    montar(<Entrar />, '/entrar');
    expect(document.activeElement).toBe(screen.getByLabelText('E-mail'));
    fireEvent.change(screen.getByLabelText('E-mail'), { target: { value: ' ana@loja.com ' } });
    fireEvent.change(screen.getByLabelText('Senha'), { target: { value: ' segredo ' } });
    falso.signInWithPassword.mockResolvedValueOnce({ data: {}, error: { message: 'Invalid login credentials' } });
    fireEvent.click(screen.getByRole('button', { name: 'Entrar' }));
    expect(await screen.findByText('E-mail ou senha incorretos')).toBeTruthy();
    expect(localStorage.getItem('ostrevin:ultimo-email')).toBeNull();

    falso.signInWithPassword.mockResolvedValueOnce({ data: {}, error: null });
    fireEvent.click(screen.getByRole('button', { name: 'Entrar' }));
    expect(await screen.findByText('painel aberto')).toBeTruthy();
    expect(falso.signInWithPassword).toHaveBeenLastCalledWith({ email: 'ana@loja.com', password: ' segredo ' });
    expect(localStorage.getItem('ostrevin:ultimo-email')).toBe('ana@loja.com');
  });
});
