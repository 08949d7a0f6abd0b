// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { DialogoEntrega } from './DialogoEntrega';

beforeAll(() => {
  // jsdom has the dialog element but not its modal methods.
  HTMLDialogElement.prototype.showModal = function (this: HTMLDialogElement) {
    this.setAttribute('open', '');
  };
  HTMLDialogElement.prototype.close = function (this: HTMLDialogElement) {
    this.removeAttribute('open');
  };
});
afterEach(cleanup);

const ordem = { id: 'o1', numero: 42, valor_servico: '100.00', valor_pecas: 50, desconto: '10.00' };

describe('DialogoEntrega', () => {
  it('starts from pix, the stored discount and "received", and previews the total as the discount is typed', async () => {
    const onConfirmar = vi.fn().mockResolvedValue(true);
    render(<DialogoEntrega ordem={ordem} onFechar={() => {}} onConfirmar={onConfirmar} />);
    expect(screen.getByText('Entregar a OS nº 42')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Pix' }).getAttribute('aria-pressed')).toBe('true');
    const desconto = screen.getByLabelText('Desconto') as HTMLInputElement;
    expect(desconto.value).toBe('10,00');
    expect(screen.getByTestId('total-a-cobrar').textContent).toMatch(/140,00/);

    // more than services plus parts: the total goes negative and the dialog still confirms
    fireEvent.change(desconto, { target: { value: '200,000' } });
    expect(desconto.value).toBe('2.000,00');
    expect(screen.getByTestId('total-a-cobrar').textContent).toMatch(/-R\$\s?1\.850,00/);

    fireEvent.click(screen.getByRole('button', { name: 'Cartão de débito' }));
    fireEvent.click(screen.getByRole('checkbox'));
    expect(screen.getByText('A OS fica entregue e em aberto, na lista de a receber.')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Entregar e deixar a receber' })));
    expect(onConfirmar).toHaveBeenCalledWith({ formaPagamento: 'debito', desconto: 2000, pago: false });
  });

  it('shows "Salvando…" while writing and enables the button again when the write fails', async () => {
    let responder: (ok: boolean) => void = () => {};
    const onConfirmar = vi.fn(() => new Promise<boolean>((r) => (responder = r)));
    render(<DialogoEntrega ordem={{ ...ordem, desconto: 0 }} onFechar={() => {}} onConfirmar={onConfirmar} />);
    expect((screen.getByLabelText('Desconto') as HTMLInputElement).value).toBe('');
    fireEvent.click(screen.getByRole('button', { name: 'Entregar e receber' }));
    const salvando = screen.getByRole('button', { name: 'Salvando…' }) as HTMLButtonElement;
    expect(salvando.disabled).toBe(true);
    await act(async () => responder(false));
    expect((screen.getByRole('button', { name: 'Entregar e receber' }) as HTMLButtonElement).disabled).toBe(false);
  });
});
